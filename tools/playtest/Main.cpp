// The playtest driver: the game with no window and a stepped clock, reading a command a line from standard input and
// answering each with one line of JSON. The end of input is a clean quit.

#include "app/Application.h"
#include "app/LeakSuppressions.h"
#include "app/PlaytestDriver.h"
#include "scenes/Scenes.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
  using namespace lorimend;
  auto parsed = ParseOptions(argc, argv, DeveloperScenes());
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  Application application(std::get<Options>(parsed), Application::Clocking::Stepped);
  if (auto status = application.Start()) return *status;
  PlaytestDriver driver(application);
  std::string line;
  while (!driver.QuitRequested() && !application.QuitRequested() && std::getline(std::cin, line)) {
    if (auto answer = driver.Execute(line)) std::cout << *answer << std::endl;
  }
  application.Shutdown();
  return 0;
}
