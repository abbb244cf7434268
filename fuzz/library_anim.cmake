pv_fuzz(fuzz_anim_file anim_file_fuzz.cpp DEPENDS pv_library)
