pv_fuzz(fuzz_sound_files sound_files.cpp DEPENDS plat_sound plat_ui LIBS Qt6::Gui Qt6::Core)
