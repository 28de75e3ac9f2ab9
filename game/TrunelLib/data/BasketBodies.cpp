// The bodies of "physics.basket", in the coordinates of the basket's (or box's) image around its centre.
//
// "basket-front" and "basket-front-2" outline the same basket picture (about 120 x 90): solid walls
// left and right of a funnel-shaped opening, so that produce dropped in comes to rest inside. "box_f" is
// the wide sorting crate, "basket_f" the flower shop's basket, "flower_1_3" a violet bloom.
#include "game/TrunelLib/data/BodyTables.h"

namespace TrunelLib::data {

Bodies basket_bodies() {
  // Every basket collides with everything and never bounces.
  const CollisionFilter all{.categoryBits = 1, .maskBits = 65535, .groupIndex = 0};
  const auto fixtures = [&](double friction, std::vector<std::vector<double>> shapes) {
    std::vector<Fixture> list;
    for (auto& shape : shapes) list.push_back(polygon_fixture(std::move(shape), 2, friction, 0, all));
    return list;
  };
  return Bodies{
      {"basket-front", fixtures(0,
                                {
                                    {-57, -28.5, -46, -44.5, -12, 1.5},
                                    {-57, -28.5, -12, 1.5, 34, 40.5, -37, 40.5},
                                    {-12, 1.5, 11, 11.5, 34, 40.5},
                                    {59, -29.5, 34, 40.5, 11, 11.5, 46, -44.5},
                                    {59, -29.5, 46, -44.5, 60, -44.5},
                                })},
      {"box_f", fixtures(1,
                         {
                             {99, 19.5, 79, -29.5, 112, -57.5},
                             {99, 19.5, 50, -7.5, 79, -29.5},
                             {-85, -35.5, -55, -7.5, -97, 19.5, -118, -62.5},
                             {-4, -6.5, -97, 19.5, -55, -7.5, -30, -14.5},
                             {23, -13.5, 50, -7.5, 99, 19.5, -97, 19.5},
                         })},
      {"basket_f", fixtures(0.5,
                            {
                                {-60, -5.5, 60, -5.5, 48, 38.5, -48, 38.5},
                                {-60, -5.5, 0, -12.5, 60, -5.5},
                            })},
      {"flower_1_3", fixtures(0.7,
                              {
                                  {-9.5, 12, 0, -13, 9.5, 12},
                              })},
      {"basket-front-2", fixtures(1,
                                  {
                                      {-57, -28.5, -19, -19.5, 2, -0.5, 34, 40.5, -37, 40.5},
                                      {59, -29.5, 34, 40.5, 2, -0.5, 17, -24.5, 34, -39.5},
                                      {-19, -19.5, -57, -28.5, -27, -34.5},
                                  })},
  };
}

}  // namespace TrunelLib::data
