pv_fuzz(fuzz_http http_fuzz.cpp DEPENDS pv_page_view LIBS Qt6::Gui)
pv_fuzz(fuzz_ftp_listing ftp_listing_fuzz.cpp DEPENDS plat_net)
