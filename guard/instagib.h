#pragma once
// InstaGib: the routine of the guard window's InstaGib timer. About four
// times a second it brings every player's health of 2 hearts or more down to
// 1, so one shot kills. It walks all 32 slots whether a player holds them or
// not, and spares the host while the host runs an idle server.

namespace quellmark {

struct Program;

void ImposeInstaGib(Program& program);

}  // namespace quellmark
