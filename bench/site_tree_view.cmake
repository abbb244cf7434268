pv_bench(bench_site_tree_view site_tree_view_bench.cpp DEPENDS pv_site LIBS Qt6::Widgets)
target_compile_definitions(bench_site_tree_view PRIVATE PV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
