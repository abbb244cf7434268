pv_bench(bench_site_tree_view site_tree_view_bench.cpp DEPENDS pv_site LIBS Qt6::Widgets)
