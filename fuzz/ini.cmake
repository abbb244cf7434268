pv_fuzz(fuzz_ini ini_fuzz.cpp DEPENDS plat_ini pv_page_engine)
