pv_fuzz(fuzz_archive archive_fuzz.cpp DEPENDS plat_archive)
