pv_bench(bench_tables tables_bench.cpp DEPENDS pv_page_commands pv_page_view LIBS Qt6::Gui)
