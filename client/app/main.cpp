// marlek-client: the game client program.
#include "client/app/RunClient.h"

int main(int argc, char** argv) { return qlx::RunClient(argc, argv); }
