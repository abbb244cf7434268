# Not a benchmark: the QTextEdit a typing measurement in the program's window
# is taken beside (see typing_peer.cpp).
add_executable(typing_peer typing_peer.cpp)
target_link_libraries(typing_peer PRIVATE Qt6::Widgets)
