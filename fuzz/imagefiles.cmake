pv_fuzz(fuzz_gif imagefiles_gif.cpp DEPENDS pv_imagefiles)
pv_fuzz(fuzz_bmp imagefiles_bmp.cpp DEPENDS pv_imagefiles)
pv_fuzz(fuzz_imagefiles_toolkit imagefiles_toolkit.cpp DEPENDS pv_imagefiles plat_imaging)
