pv_fuzz(fuzz_page_layout page_layout.cpp DEPENDS pv_page_view LIBS Qt6::Gui)

# The page view's layout and handlers compare against the names and values
# the dictionary (page.dict) already supplies, so their comparison hooks cost
# CPU (about a quarter of each input) without finding inputs the dictionary
# would not. The tag scanner and attribute parser (pv_page_engine), where raw
# bytes are compared, keep them.
if(PV_FUZZ)
  target_compile_options(pv_page_view PRIVATE -fno-sanitize-coverage=trace-cmp)
endif()
