#pragma once
// The listeners of the nine invocations the server pushes with its answers:
// a new access token, mail and attendance flags, diamond balances, card
// choices, limited store stock and mission progress. The command base class
// registers them once, before the first command is used.
//
// A listener reads all its parameters before it changes anything, so a
// parameter of the wrong JSON kind raises an error (contained by the
// dispatch) and leaves the state as it was.

namespace gn {

class InvokeListeners {
 public:
  // Registers the nine listeners with the client, once; later calls do nothing.
  static void RegistAll();
  static bool IsRegistered();
  // Forgets that they were registered (after Client::ResetForTests).
  static void ResetForTests();
};

}  // namespace gn
