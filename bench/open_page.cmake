pv_bench(bench_open_page open_page_bench.cpp DEPENDS pv_page_view LIBS Qt6::Widgets Qt6::Gui)
