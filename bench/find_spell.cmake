pv_bench(bench_find_spell find_spell_bench.cpp DEPENDS pv_page_commands pv_page_source pv_page_view LIBS Qt6::Widgets Qt6::Gui)
# The spell walk opens the Spell Check dialog from its template.
pv_add_resources(bench_find_spell)
