pv_fuzz(fuzz_page_layout page_layout.cpp DEPENDS pv_page_view LIBS Qt6::Gui)
target_compile_definitions(fuzz_page_layout PRIVATE PV_PAGE_FUZZ_DICT="${CMAKE_CURRENT_SOURCE_DIR}/page.dict")
