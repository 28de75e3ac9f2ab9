// The physics body data: transcribed fixtures, the shape rules every polygon keeps, and scaling.
#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/TrunelLib/data/ArtData.h"

namespace TrunelLib::data {
namespace {

// Throws on an unknown name, so a misspelt module in a case fails its own test with the name in
// the message, and callers can use the reference without a null check.
const BodyModule& body_module(std::string_view name) {
  const BodyModule* found = find_body_module(name);
  if (found == nullptr) throw std::runtime_error("no body module " + std::string(name));
  return *found;
}

// A shape is a flat list of x, y pairs, so half its length is the vertex count: the six numbers
// 99, 19.5, 79, -29.5, 112, -57.5 make 3 vertices. The result keeps fixture order, which the
// expected lists depend on.
std::vector<int> vertex_counts(std::span<const Fixture> fixtures) {
  std::vector<int> counts;
  for (const Fixture& f : fixtures) counts.push_back(static_cast<int>(f.shape.size() / 2));
  return counts;
}

// True when the polygon turns the same way at every vertex and goes round exactly once: a strictly convex,
// simple polygon, as the physics engine needs.
bool is_convex(const std::vector<double>& xy) {
  const std::size_t n = xy.size() / 2;
  int sign = 0;
  double turning = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Both indices wrap, so the last edges run back through the first vertices and the corners at
    // the seam are tested too.
    const std::size_t j = (i + 1) % n, k = (i + 2) % n;
    const double ax = xy[2 * j] - xy[2 * i], ay = xy[2 * j + 1] - xy[2 * i + 1];
    const double bx = xy[2 * k] - xy[2 * j], by = xy[2 * k + 1] - xy[2 * j + 1];
    const double cross = ax * by - ay * bx;
    // A zero cross product means three points in line or a repeated point, neither of which is
    // strictly convex.
    if (cross == 0) return false;
    const int s = cross > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
    // Equal turns alone do not prove a simple polygon. A five-pointed star drawn in one stroke
    // turns the same way by 144 degrees at each point, 720 in all, while a square's four turns of
    // 90 make 360. Summing the signed angles tells them apart.
    turning += std::atan2(cross, ax * bx + ay * by);
  }
  // The sum is negative for the opposite winding, so its magnitude is compared, with a small
  // tolerance for the rounding in atan2.
  return std::abs(std::abs(turning) - 2 * std::numbers::pi) < 1e-9;
}

double area(const std::vector<double>& xy) {
  const std::size_t n = xy.size() / 2;
  double twice = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    twice += xy[2 * i] * xy[2 * j + 1] - xy[2 * j] * xy[2 * i + 1];
  }
  return std::abs(twice) / 2;
}

struct BodyCase {
  std::string module;
  std::string body;
  std::vector<int> vertices;  // per fixture, in order
  double friction;
  int maskBits;
};

// GoogleTest finds this through the namespace of BodyCase, so the two must stay together; failures
// then show the module and body.
void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.module << " " << c.body; }

class Bodies : public testing::TestWithParam<BodyCase> {};

TEST_P(Bodies, HaveTheirFixturesAndMaterial) {
  const BodyCase& c = GetParam();
  // Kept in a named variable because the span from get does not own its fixtures; whatever this
  // object holds stays alive through the loop.
  const BodyData data = body_module(c.module).physicsData();
  const std::span<const Fixture> fixtures = data.get(c.body);
  EXPECT_EQ(vertex_counts(fixtures), c.vertices);
  for (const Fixture& f : fixtures) {
    EXPECT_EQ(f.pe_fixture_id, "");
    EXPECT_DOUBLE_EQ(f.density, 2);
    EXPECT_DOUBLE_EQ(f.friction, c.friction);
    EXPECT_DOUBLE_EQ(f.bounce, 0);
    EXPECT_EQ(f.filter.categoryBits, 1);
    EXPECT_EQ(f.filter.maskBits, c.maskBits);
    EXPECT_EQ(f.filter.groupIndex, 0);
    EXPECT_FALSE(f.radius);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Transcribed, Bodies,
    testing::Values(BodyCase{"physics.basket", "basket-front", {3, 4, 3, 4, 3}, 0, 65535},
                    BodyCase{"physics.basket", "box_f", {3, 3, 4, 4, 4}, 1, 65535},
                    BodyCase{"physics.basket", "basket_f", {4, 3}, 0.5, 65535},
                    BodyCase{"physics.basket", "flower_1_3", {3}, 0.7, 65535},
                    BodyCase{"physics.basket", "basket-front-2", {5, 5, 3}, 1, 65535},
                    BodyCase{"physics.item", "tool_1", {5, 5, 6, 5}, 1, 5},
                    BodyCase{"physics.item", "tool_2", {6, 5, 6, 8, 4, 4, 3}, 1, 5}));

struct ShapeCase {
  std::string module;
  std::string body;
  int fixture;  // from 1
  std::vector<double> shape;
};

// The numbers are compared exactly, not within a tolerance. The coordinates listed are whole or
// half pixels, which a double holds without rounding, so a changed digit or a reordered vertex
// fails.
TEST(BodyData, KeepsTheGivenPolygonsVerbatim) {
  const std::vector<ShapeCase> cases = {
      {"physics.basket", "basket-front", 2, {-57, -28.5, -12, 1.5, 34, 40.5, -37, 40.5}},
      {"physics.basket", "basket-front", 4, {59, -29.5, 34, 40.5, 11, 11.5, 46, -44.5}},
      {"physics.basket", "box_f", 1, {99, 19.5, 79, -29.5, 112, -57.5}},
      {"physics.basket", "box_f", 2, {99, 19.5, 50, -7.5, 79, -29.5}},
      {"physics.basket", "box_f", 3, {-85, -35.5, -55, -7.5, -97, 19.5, -118, -62.5}},
      {"physics.basket", "box_f", 4, {-4, -6.5, -97, 19.5, -55, -7.5, -30, -14.5}},
      {"physics.basket", "box_f", 5, {23, -13.5, 50, -7.5, 99, 19.5, -97, 19.5}},
      {"physics.basket", "basket-front-2", 1, {-57, -28.5, -19, -19.5, 2, -0.5, 34, 40.5, -37, 40.5}},
      {"physics.basket", "basket-front-2", 2, {59, -29.5, 34, 40.5, 2, -0.5, 17, -24.5, 34, -39.5}},
      {"physics.basket", "basket-front-2", 3, {-19, -19.5, -57, -28.5, -27, -34.5}},
  };
  for (const ShapeCase& c : cases) {
    const BodyData data = body_module(c.module).physicsData(1);
    const std::span<const Fixture> fixtures = data.get(c.body);
    // Must stop the test here, since indexing a span past its end is undefined. Fixture numbers in
    // the cases start at 1, hence the subtraction below.
    ASSERT_GE(static_cast<int>(fixtures.size()), c.fixture) << c.body;
    EXPECT_EQ(fixtures[c.fixture - 1].shape, c.shape) << c.body << " fixture " << c.fixture;
  }
  const BodyData tools = body_module("physics.item").physicsData();
  const std::vector<double>& third = tools.get("tool_1")[2].shape;
  EXPECT_EQ(third[0], 14.4954261779785);
  EXPECT_EQ(third[1], -13.5537757873535);
}

TEST(BodyData, ShedHasTwentyToolsWithBodiesOfTheirNumbers) {
  const std::span<const ShedTool> tools = shed_tools();
  ASSERT_EQ(tools.size(), 20u);
  const BodyData data = body_module("physics.item").physicsData();
  // Twenty entries here, together with the twenty different names looked up in the loop, leave no
  // room for a body that belongs to no tool.
  EXPECT_EQ(data.data.size(), 20u);
  for (int n = 1; n <= 20; ++n) {
    const ShedTool& tool = tools[n - 1];
    EXPECT_EQ(tool.number, n);
    EXPECT_FALSE(tool.description.empty());
    EXPECT_GT(tool.width, 0);
    EXPECT_GT(tool.height, 0);
    const std::span<const Fixture> fixtures = data.get("tool_" + std::to_string(n));
    ASSERT_FALSE(fixtures.empty()) << n;
    for (const Fixture& f : fixtures) {
      // Every tool piles up with the others and passes through the mouse alike.
      EXPECT_EQ(f.filter.categoryBits, 1);
      // Box2D lets two shapes collide when each mask contains the other's category, unless a
      // shared nonzero group decides first. Here 5 & 1 is 1 and the group is 0, so the tools
      // collide with each other.
      EXPECT_EQ(f.filter.maskBits, 5);
      EXPECT_EQ(f.filter.groupIndex, 0);
      EXPECT_DOUBLE_EQ(f.density, 2);
      EXPECT_DOUBLE_EQ(f.friction, 1);
      EXPECT_DOUBLE_EQ(f.bounce, 0);
      // The outline stays within the tool's picture, around its centre.
      for (std::size_t i = 0; i < f.shape.size(); i += 2) {
        // Coordinates are offsets from the centre, so half the picture is the limit: a width of 61
        // allows -30.5 to 30.5. Dividing by 2.0 keeps that half pixel.
        EXPECT_LE(std::abs(f.shape[i]), tool.width / 2.0) << "tool_" << n;
        EXPECT_LE(std::abs(f.shape[i + 1]), tool.height / 2.0) << "tool_" << n;
      }
    }
  }
}

TEST(BodyData, EveryPolygonIsConvexWithThreeToEightVertices) {
  for (const BodyModule& m : all_body_modules()) {
    for (const auto& [name, fixtures] : m.bodies) {
      for (std::size_t i = 0; i < fixtures.size(); ++i) {
        const std::vector<double>& shape = fixtures[i].shape;
        // Checked first because is_convex and area read the list in pairs.
        ASSERT_EQ(shape.size() % 2, 0u) << name;
        // Two numbers a vertex: 6 is a triangle and 16 is eight vertices, the default Box2D limit
        // for one polygon.
        EXPECT_GE(shape.size(), 6u) << name << " fixture " << i + 1;
        EXPECT_LE(shape.size(), 16u) << name << " fixture " << i + 1;
        EXPECT_TRUE(is_convex(shape)) << name << " fixture " << i + 1;
        // Measured in square pixels before any scaling; it rejects slivers that would still count
        // as convex.
        EXPECT_GT(area(shape), 4) << name << " fixture " << i + 1;
      }
    }
  }
}

// The physics engine takes every polygon as it stands (30 px a metre): its hull keeps every vertex, so
// no vertex is welded away or dropped as collinear.
TEST(BodyData, PhysicsEngineKeepsEveryVertex) {
  for (const BodyModule& m : all_body_modules()) {
    for (const auto& [name, fixtures] : m.bodies) {
      for (std::size_t i = 0; i < fixtures.size(); ++i) {
        const std::vector<double>& shape = fixtures[i].shape;
        std::vector<b2Vec2> points;
        for (std::size_t k = 0; k + 1 < shape.size(); k += 2)
          points.emplace_back(static_cast<float>(shape[k] / 30), static_cast<float>(shape[k + 1] / 30));
        b2PolygonShape polygon;
        // Set builds a convex hull from the points and stores the hull's own count, so a lower
        // m_count below means that a vertex was lost.
        polygon.Set(points.data(), static_cast<int32>(points.size()));
        EXPECT_EQ(polygon.m_count, static_cast<int32>(points.size())) << name << " fixture " << i + 1;
      }
    }
  }
}

TEST(BodyData, ScalingBuildsFreshDataAndNeverAccumulates) {
  const BodyModule& baskets = body_module("physics.basket");
  const BodyData unscaled = baskets.physicsData();
  const BodyData doubled = baskets.physicsData(2);
  for (const auto& [name, fixtures] : unscaled.data) {
    const std::span<const Fixture> scaled = doubled.get(name);
    ASSERT_EQ(scaled.size(), fixtures.size());
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
      ASSERT_EQ(scaled[i].shape.size(), fixtures[i].shape.size());
      for (std::size_t k = 0; k < fixtures[i].shape.size(); ++k)
        EXPECT_DOUBLE_EQ(scaled[i].shape[k], 2 * fixtures[i].shape[k]);
      // Only lengths follow the scale; friction has to come through unchanged.
      EXPECT_DOUBLE_EQ(scaled[i].friction, fixtures[i].friction);
    }
  }
  // Scaling again starts from the module's own data.
  EXPECT_EQ(baskets.physicsData(2).get("box_f")[0].shape, doubled.get("box_f")[0].shape);
  EXPECT_EQ(baskets.physicsData(1).get("box_f")[0].shape,
            (std::vector<double>{99, 19.5, 79, -29.5, 112, -57.5}));
  // Halving stays exact in binary, 19.5 to 9.75 for instance, so plain equality is enough.
  EXPECT_EQ(baskets.physicsData(0.5).get("box_f")[0].shape,
            (std::vector<double>{49.5, 9.75, 39.5, -14.75, 56, -28.75}));
}

TEST(BodyData, ScalingMultipliesCircleRadii) {
  // A hand-built module with one circle: its radius is set and its shape stays empty, the reverse
  // of the polygon fixtures above.
  const BodyModule ball{.name = "physics.ball", .bodies = {{"ball", {Fixture{.density = 1, .radius = 10}}}}};
  // The temporary lives until the end of the whole expression, so the span is read while its data
  // still exists.
  EXPECT_DOUBLE_EQ(*ball.physicsData(3).get("ball")[0].radius, 30);
  EXPECT_DOUBLE_EQ(*ball.physicsData().get("ball")[0].radius, 10);
  EXPECT_TRUE(ball.physicsData(3).get("ball")[0].shape.empty());
}

TEST(BodyData, GetAndFixtureIdsFollowTheDataOrder) {
  const BodyData data = body_module("physics.basket").physicsData();
  const std::span<const Fixture> box = data.get("box_f");
  ASSERT_EQ(box.size(), 5u);
  EXPECT_EQ(box[0].shape.front(), 99);
  EXPECT_EQ(box[4].shape.front(), 23);
  EXPECT_TRUE(data.get("no-such-body").empty());
  // Fixture numbers count from 1 here, unlike the span's index. box_f has five, so 1 and 5 answer
  // an id, while 0 and 6 lie just outside and answer nullopt.
  EXPECT_EQ(data.getFixtureId("box_f", 1), "");
  EXPECT_EQ(data.getFixtureId("box_f", 5), "");
  EXPECT_EQ(data.getFixtureId("box_f", 6), std::nullopt);
  EXPECT_EQ(data.getFixtureId("box_f", 0), std::nullopt);
  EXPECT_EQ(data.getFixtureId("no-such-body", 1), std::nullopt);
}

TEST(BodyData, ModulesAreFoundByTheirLoadNames) {
  EXPECT_NE(find_body_module("physics.basket"), nullptr);
  EXPECT_NE(find_body_module("physics.item"), nullptr);
  // The name must match in full; the part after the dot is not enough.
  EXPECT_EQ(find_body_module("basket"), nullptr);
  EXPECT_EQ(all_body_modules().size(), 2u);
  EXPECT_EQ(body_module("physics.basket").bodies.size(), 5u);
}

}  // namespace
}  // namespace TrunelLib::data
