// The game: a window on real time.

#include "app/Application.h"
#include "app/LeakSuppressions.h"
#include "scenes/Scenes.h"

int main(int argc, char** argv) {
  using namespace lorimend;
  auto parsed = ParseOptions(argc, argv, DeveloperScenes());
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  Application application(std::get<Options>(parsed), Application::Clocking::Real);
  // The test asks whether there is a status, not whether it is nonzero, so a status of 0 also ends
  // the program before Run.
  if (auto status = application.Start()) return *status;
  return application.Run();
}
