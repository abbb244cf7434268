pv_fuzz(fuzz_page_handlers page_handlers.cpp DEPENDS pv_page_view LIBS Qt6::Gui)
# The start-up tag tables, so every tag handler of the program runs.
target_sources(fuzz_page_handlers PRIVATE ${PROJECT_SOURCE_DIR}/src/app/tag_map_tables.cpp)
