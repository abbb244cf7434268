pv_bench(bench_editing editing_bench.cpp DEPENDS pv_page_editing pv_page_view LIBS Qt6::Gui)
