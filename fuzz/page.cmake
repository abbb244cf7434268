pv_fuzz(fuzz_page_scanner page_scanner.cpp DEPENDS pv_page_engine)
pv_fuzz(fuzz_page_rtf page_rtf.cpp DEPENDS pv_page_engine)
pv_fuzz(fuzz_page_template page_template.cpp DEPENDS pv_page_engine)
pv_fuzz(fuzz_page_text_import page_text_import.cpp DEPENDS pv_page_engine)
