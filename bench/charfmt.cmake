pv_bench(bench_charfmt charfmt_bench.cpp DEPENDS pv_page_commands pv_page_view LIBS Qt6::Gui)
