pv_fuzz(fuzz_clipboard_dib ui_clipboard_dib.cpp DEPENDS plat_ui)
