pv_fuzz(fuzz_video_frames video_frames.cpp DEPENDS pv_imagefiles plat_video plat_imaging LIBS PkgConfig::FFMPEG)
