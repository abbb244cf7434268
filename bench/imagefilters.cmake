pv_bench(bench_imagefilters imagefilters_bench.cpp DEPENDS pv_imagefilters LIBS PkgConfig::GM)
