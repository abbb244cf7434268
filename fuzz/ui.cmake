pv_fuzz(fuzz_clipboard_dib ui_clipboard_dib.cpp DEPENDS plat_ui)
pv_fuzz(fuzz_clipboard_text ui_clipboard_text.cpp DEPENDS plat_ui pv_page_engine LIBS Qt6::Gui)
