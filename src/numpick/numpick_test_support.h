#pragma once
// Running the whole of numpick in a test machine.
#include <string>

#include "core/failure.h"
#include "numpick/numpick.h"
#include "numpick/numpick_state.h"
#include "testing/test_machine.h"

namespace drawbank::testing {

// How a run ended: its exit status, or the keys running out, or the hand-over to vidsel.
struct NumpickRun {
  int status = -1;
  bool keysRanOut = false;
  std::string handedOverTo;
};

// The data folder of a first run: no graphics and an empty draw file.
inline void writeEmptyDataFolder(TestMachine& t) {
  t.dir.write("vidsel.dat", " 0 \r\n");
  t.dir.write("numbers2.dat", "");
}

// Runs numpick with a state of its own until the keys run out or it ends.
inline NumpickRun runNumpickWith(TestMachine& t, Numpick& state) {
  NumpickRun run;
  try {
    run.status = runNumpick(t.machine, state);
  } catch (const ProgramStop&) {
    run.keysRanOut = true;
  } catch (const ProgramHandover& h) {
    run.handedOverTo = h.name;
  }
  return run;
}

}  // namespace drawbank::testing
