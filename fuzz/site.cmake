pv_fuzz(fuzz_site_tree site_tree_fuzz.cpp DEPENDS pv_site)
pv_fuzz(fuzz_site_styles site_styles_fuzz.cpp DEPENDS pv_site)
