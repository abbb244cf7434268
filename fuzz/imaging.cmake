pv_fuzz(fuzz_imaging imaging_fuzz.cpp DEPENDS plat_imaging)
