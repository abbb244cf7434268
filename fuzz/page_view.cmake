pv_fuzz(fuzz_page_layout page_layout.cpp DEPENDS pv_page_view LIBS Qt6::Gui)
