/*
 * Creates the settings object, either a fresh one or the shared one built on first use.
 */
#include "gen2/QMapGen2MapGenerator.h"

std::unique_ptr<TMapGen2> NewMapGen2(std::vector<std::shared_ptr<TMapTemplate>> templates) {
  auto gen = std::make_unique<TMapGen2>();
  gen->Templates = std::move(templates);
  return gen;
}

TMapGen2& GetMapGen2(const std::function<std::vector<std::shared_ptr<TMapTemplate>>()>& makeTemplates,
                     const std::function<void()>& created) {
  static std::unique_ptr<TMapGen2> mapGen2;
  if (!mapGen2) {
    mapGen2 = NewMapGen2(makeTemplates ? makeTemplates() : std::vector<std::shared_ptr<TMapTemplate>>{});
    // Runs once mapGen2 is set, so a GetMapGen2 call made inside created finds the object.
    if (created) created();
  }
  return *mapGen2;
}
