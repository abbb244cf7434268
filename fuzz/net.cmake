pv_fuzz(fuzz_http http_fuzz.cpp DEPENDS pv_page_view LIBS Qt6::Gui)
