#pragma once

namespace qlx::test {

// The sign-in typed on a launcher start without login, then the first nick: with the peer's battle
// variants the lobby and the battle follow without a request. Battle scripts start with it.
inline constexpr char kSignInToBattle[] = R"(timeout 20000
wait_top LoginScreen 40000
click editlogin_holder
type "tester01"
click editpassword_holder
type "Pa55-fixture"
wait loginbutton enabled == true
click loginbutton
wait nicklist items >= 1
click nicklist#0
click selnickokbtn
wait_top GameScreen 40000
)";

}  // namespace qlx::test
