pv_fuzz(fuzz_page_frames page_frames.cpp DEPENDS pv_page_view LIBS Qt6::Gui)
