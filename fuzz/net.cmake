pv_fuzz(fuzz_http http_fuzz.cpp DEPENDS pv_page_download)
pv_fuzz(fuzz_ftp_listing ftp_listing_fuzz.cpp DEPENDS plat_net)
