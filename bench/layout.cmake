pv_bench(bench_layout layout_bench.cpp DEPENDS pv_page_view LIBS Qt6::Gui)
