pv_fuzz(fuzz_gif imagefiles_gif.cpp DEPENDS pv_imagefiles)
pv_fuzz(fuzz_bmp imagefiles_bmp.cpp DEPENDS pv_imagefiles)
