pv_bench(bench_gdi_text gdi_text_bench.cpp DEPENDS plat_gdi LIBS Qt6::Gui)
