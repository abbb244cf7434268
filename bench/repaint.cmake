pv_bench(bench_repaint repaint_bench.cpp DEPENDS pv_page_source pv_page_view LIBS Qt6::Widgets Qt6::Gui)
