#include "morse/keying_record.h"

#include <cmath>
#include <map>

namespace kelvor::test {

std::vector<Element> Elements(const std::vector<sim::Edge>& edges) {
  std::vector<Element> out;
  bool down = false;
  for (const sim::Edge& e : edges) {
    if (e.down == down) continue;
    down = e.down;
    if (down)
      out.push_back({e.time, e.time});
    else
      out.back().up = e.time;
  }
  return out;
}

std::string Decode(const std::vector<Element>& elements, double dit, double u) {
  static const std::map<std::string, char> kCodes = {
      {".-", 'A'},     {"-...", 'B'},   {"-.-.", 'C'},   {"-..", 'D'},    {".", 'E'},
      {"..-.", 'F'},   {"--.", 'G'},    {"....", 'H'},   {"..", 'I'},     {".---", 'J'},
      {"-.-", 'K'},    {".-..", 'L'},   {"--", 'M'},     {"-.", 'N'},     {"---", 'O'},
      {".--.", 'P'},   {"--.-", 'Q'},   {".-.", 'R'},    {"...", 'S'},    {"-", 'T'},
      {"..-", 'U'},    {"...-", 'V'},   {".--", 'W'},    {"-..-", 'X'},   {"-.--", 'Y'},
      {"--..", 'Z'},   {"-----", '0'},  {".----", '1'},  {"..---", '2'},  {"...--", '3'},
      {"....-", '4'},  {".....", '5'},  {"-....", '6'},  {"--...", '7'},  {"---..", '8'},
      {"----.", '9'},  {".-.-.-", '.'}, {"--..--", ','}, {"..--..", '?'}, {"-..-.", '/'},
      {"-....-", '-'}, {".-...", '!'},  {".-.-.", '@'},  {"-.--.", '#'},  {"...-.-", '$'},
      {"-...-", '='}};
  std::string text, symbol;
  auto flush = [&] {
    if (symbol.empty()) return;
    auto it = kCodes.find(symbol);
    text += it == kCodes.end() ? '*' : it->second;
    symbol.clear();
  };
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) {
      double gap = elements[i].down - elements[i - 1].up;
      if (gap > dit * 1.5) {
        flush();
        long blanks = std::lround((gap - 3 * u) / (4 * u));
        text.append(size_t(std::max(0L, blanks)), ' ');
      }
    }
    symbol += (elements[i].up - elements[i].down) > dit * 2 ? '-' : '.';
  }
  flush();
  return text;
}

}  // namespace kelvor::test
