pv_bench(bench_open_page open_page_bench.cpp DEPENDS pv_page_view pv_page_source LIBS Qt6::Widgets Qt6::Gui)
