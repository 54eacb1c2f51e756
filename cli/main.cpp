#include <iostream>

#include "tralvex/converter_engine.h"

int main() {
  tralvex::ConverterEngine engine;
  std::cout << engine.MyVersion() << "\n";
  return 0;
}
