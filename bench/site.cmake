pv_bench(bench_site site_bench.cpp DEPENDS pv_site LIBS Qt6::Widgets)
target_compile_definitions(bench_site PRIVATE PV_TEST_SERVERS="${PROJECT_SOURCE_DIR}/tests/servers")
