pv_fuzz(fuzz_page_handlers page_handlers.cpp DEPENDS pv_page_view LIBS Qt6::Gui)
