// The multi-matrix scene painted through COGImpl in a real GL context (EGL):
// the empty table, paths and surfaces by their pixels, the sheet top's mode
// changing without a compilation, and the ownership of surfaces.
#include "output/glview/MultiMatrixDisplayList.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "output/glview/GLViewTestSupport.h"
#include "output/glview/OGImpl.h"
#include "testsupport/TempDataRoot.h"

namespace {

using glviewtest::ColourNear;
using glviewtest::CountingScene;
using glviewtest::LargestDifference;
using glviewtest::MakePath;
using glviewtest::PaintOnce;
using glviewtest::Project;

// The top byte is alpha 0xFF, as in the RGB32 pictures, so a pixel can be compared with this value
// directly.
constexpr QRgb kBackground = 0xFFFFFCF2;  // (255, 252, 242): the clear colour (1.0, 0.99, 0.95)

// The machine alone, as the scene should draw it: the table in the list,
// the sheet top as the overlay.
class TableAndSheetTop : public CGLRenderObject {
 public:
  explicit TableAndSheetTop(CCNCConfig& config) : m_config(config), m_top(config) {}
  void BuildDisplayList() override {
    glNewList(NewListId(), GL_COMPILE);
    glColor3f(0.5f, 0.5f, 0.5f);
    CGLDrawMillTable(m_config).Draw();
    glEndList();
  }
  void DrawOverlay() override { m_top.Draw(); }
  // The camera comes from a temporary scene of the tested class, so both pictures are seen from
  // the same place; another camera would break the pixel comparison.
  bool GetInitialTranslation(float translation[3]) override {
    return CMultiMatrixDisplayList(0.0f, m_config).GetInitialTranslation(translation);
  }
  bool GetInitialRotation(float rotation[3]) override {
    return CMultiMatrixDisplayList(0.0f, m_config).GetInitialRotation(rotation);
  }

 private:
  CCNCConfig& m_config;
  CGLDrawSheetTop m_top;
};

class MultiMatrixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context_.Ok()) << context_.Error();
    // The folder is set before the configuration record is constructed. Each test gets a record of
    // its own, so a sheet-top mode set in one test does not reach the next.
    CCNCConfig::SetConfigFolder(CCNCConfig::kDefaultConfigFolder);
    config_ = std::make_unique<glviewtest::TestConfig>();
  }
  // A fresh view of the scene, painted once.
  QImage Paint(std::unique_ptr<CGLRenderObject> scene) {
    // The view lives only for this call, but the matrices of its paint stay in the context, so
    // Project still works on the returned picture.
    COGImpl impl(std::move(scene));
    EXPECT_TRUE(impl.InitializeGL());
    return PaintOnce(impl, context_);
  }
  std::unique_ptr<CMultiMatrixDisplayList> Scene() { return std::make_unique<CMultiMatrixDisplayList>(0.0f, *config_); }

  // Members are destroyed in reverse order: the record first, then the context, and the temporary
  // root last.
  testsupport::TempDataRoot root_;
  gltest::EglFboContext context_{480, 360};
  std::unique_ptr<glviewtest::TestConfig> config_;
};

TEST_F(MultiMatrixTest, TheEmptySceneIsTheTableAndTheSheetTopOnly) {
  const QImage empty = Paint(Scene());
  testsupport::SaveImage(empty, "glview_empty_table");
  EXPECT_EQ(empty.pixel(0, 0), kBackground);
  EXPECT_EQ(empty.pixel(empty.width() - 1, empty.height() - 1), kBackground);
  const QRect ink = testsupport::InkBounds(empty, QColor(kBackground));
  EXPECT_GT(ink.width(), empty.width() / 4) << "the table is in view";

  // With no paths and no surfaces both draw passes return before they touch any GL state, so not
  // even one channel may differ.
  EXPECT_EQ(LargestDifference(empty, Paint(std::make_unique<TableAndSheetTop>(*config_))), 0);
}

TEST_F(MultiMatrixTest, TheFirstPathIsOpaqueTheSecondPracticallyInvisibleAndOnePointDrawsNothing) {
  // Mode 0 leaves the sheet top out, so that differences between the pictures come from the
  // display list alone.
  config_->SetShowSheetTop(0);
  // Beside the table (x < 0), away from the X axis.
  auto first = MakePath({{-150, 300, 0, 0}, {-150, 1200, 0, 0}});
  auto second = MakePath({{-350, 300, 0, 0}, {-350, 1200, 0, 0}});

  auto one = Scene();
  one->AddPath(MakePath({{-150, 300, 0, 0}, {-150, 1200, 0, 0}}));
  const QImage onePath = Paint(std::move(one));
  // Project reads the matrices of the paint just made. The points hold for the later pictures too,
  // since these use the same camera and framebuffer size.
  const auto firstMiddle = Project(-150, 750, 0);
  const auto secondMiddle = Project(-350, 750, 0);
  ASSERT_TRUE(firstMiddle && secondMiddle) << "both paths in view";

  auto two = Scene();
  two->AddPath(std::move(first));
  two->AddPath(std::move(second));
  const QImage twoPaths = Paint(std::move(two));
  testsupport::SaveImage(twoPaths, "glview_two_paths");
  // In bytes the path colour is 229.5, 51 and 25.5. The check allows one step per channel and one
  // pixel around the projected point, which absorbs rounding.
  EXPECT_TRUE(ColourNear(twoPaths, *firstMiddle, 230, 51, 26)) << "(0.9, 0.2, 0.1) on the first path";
  EXPECT_EQ(onePath.pixel(*secondMiddle), kBackground);
  // The second path at alpha 0.01 moves no channel by more than 0.01 x 255.
  const int difference = LargestDifference(twoPaths, onePath);
  EXPECT_GT(difference, 0) << "the second path is drawn";
  // 0.01 x 255 is 2.55, hence 3 after rounding. Over the background red loses that much, and blue
  // about 0.01 x (242 - 102) = 1.4.
  EXPECT_LE(difference, 3);

  auto single = Scene();
  single->AddPath(MakePath({{-150, 750, 0, 0}}));
  // The list is not empty here, so the translucent pass is entered and left again. The equal
  // pictures also show that this does not alter how the table is drawn after it.
  EXPECT_EQ(LargestDifference(Paint(std::move(single)), Paint(Scene())), 0);
}

TEST_F(MultiMatrixTest, SurfacesAreFilledAndGriddedAndWidenTheBox) {
  config_->SetShowSheetTop(0);
  auto surface = std::make_unique<CSmartMatrix<POINT3D>>(3, 3);
  for (int r = 0; r < 3; ++r) {
    // Columns run along x and rows along y: [0][0] is (100, 100, 50), [2][2] is (300, 300, 50),
    // and the middle point [1][1] is the one projected below.
    for (int c = 0; c < 3; ++c) (*surface)[r][c] = POINT3D{100.0 + 100 * c, 100.0 + 100 * r, 50.0, 0};
  }
  auto scene = Scene();
  // The view takes the scene over, so this plain pointer is valid only as long as impl lives.
  CMultiMatrixDisplayList* held = scene.get();
  scene->AddSurface(std::move(surface));
  COGImpl impl(std::move(scene));
  ASSERT_TRUE(impl.InitializeGL());
  // Checked before any paint: compiling in InitializeGL is enough to widen the box.
  EXPECT_FLOAT_EQ(held->GetBoxMin()[0], 100.0f);
  EXPECT_FLOAT_EQ(held->GetBoxMin()[2], 50.0f);
  EXPECT_FLOAT_EQ(held->GetBoxMax()[1], 300.0f);
  const QImage withSurface = PaintOnce(impl, context_);
  testsupport::SaveImage(withSurface, "glview_surface");
  const auto centre = Project(200, 200, 50);
  ASSERT_TRUE(centre);
  EXPECT_NE(withSurface.pixel(*centre), Paint(Scene()).pixel(*centre));

  // The first surface bluish green; from the fourth on the blue is below 0.
  float colours[16];
  CMultiMatrixDisplayList::SurfaceColours(0, colours);
  EXPECT_FLOAT_EQ(colours[0], 0.3f);
  EXPECT_FLOAT_EQ(colours[2], 0.7f);
  EXPECT_FLOAT_EQ(colours[3], 0.6f);
  CMultiMatrixDisplayList::SurfaceColours(3, colours);
  // Index 12 is the red of the fourth corner: a = 0.2 + 3 x 0.3 = 1.1, plus 0.4. Index 14 is its
  // blue, 0.7 - 3 x 0.3. Repeated float additions round, hence the tolerance.
  EXPECT_NEAR(colours[12], 1.5f, 1e-6);
  EXPECT_NEAR(colours[14], -0.2f, 1e-6);
}

TEST_F(MultiMatrixTest, DrawFlagsAreReadAtTheNextCompilation) {
  auto scene = Scene();
  scene->AddPath(MakePath({{-150, 300, 0, 0}, {-150, 1200, 0, 0}}));
  auto surface = std::make_unique<CSmartMatrix<POINT3D>>(2, 2);
  (*surface)[1][1] = POINT3D{300, 300, 50, 0};
  scene->AddSurface(std::move(surface));
  // Both flags must be set before Paint, whose InitializeGL compiles the list. The path and the
  // surface stay in the scene but must leave no trace in the picture.
  scene->SetDrawPaths(false);
  scene->SetDrawSurfaces(false);
  EXPECT_EQ(LargestDifference(Paint(std::move(scene)), Paint(Scene())), 0);
}

TEST_F(MultiMatrixTest, TheSheetTopModeChangesAtTheNextPaintWithoutCompiling) {
  config_->SetShowSheetTop(0);
  auto owned = std::make_unique<CountingScene>(0.0f, *config_);
  CountingScene* scene = owned.get();
  EXPECT_EQ(scene->GetSheetTopMode(), 0);
  COGImpl impl(std::move(owned));
  ASSERT_TRUE(impl.InitializeGL());
  // Kept to show below that the second paint used the same list; a new compilation would also
  // raise the compiles counter above 1.
  const GLuint list = scene->GetListId();
  const QImage none = PaintOnce(impl, context_);
  const float x = config_->GetSheetWidth() / 2, y = config_->GetSheetLength() / 2;
  const auto sheet = Project(x, y, config_->GetSheetTop());
  ASSERT_TRUE(sheet) << "the middle of the sheet is in view";

  scene->SetSheetTopMode(2);
  const QImage solid = PaintOnce(impl, context_);
  testsupport::SaveImage(solid, "glview_solid_sheet_top");
  EXPECT_NE(solid.pixel(*sheet), none.pixel(*sheet));
  EXPECT_EQ(scene->compiles, 1);
  EXPECT_EQ(scene->GetListId(), list);

  // The record keeps the mode for the views opened later.
  EXPECT_EQ(config_->GetShowSheetTop(), 2);
  // A new scene on the same record starts in the mode that the first scene stored there.
  EXPECT_EQ(CMultiMatrixDisplayList(50.0f, *config_).GetSheetTopMode(), 2);
}

TEST_F(MultiMatrixTest, SetSurfaceKeepsASoleSurfaceAndDeletesTheOthers) {
  CMultiMatrixDisplayList scene(0.0f, *config_);
  auto first = std::make_unique<CSmartMatrix<POINT3D>>(2, 2);
  auto second = std::make_unique<CSmartMatrix<POINT3D>>(2, 2);
  CSmartMatrix<POINT3D>* kept = second.get();
  scene.AddSurface(std::move(first));
  scene.AddSurface(std::move(second));

  scene.SetSurface(kept);  // listed: kept, the other deleted (the sanitizer sees a leak or a double free)
  ASSERT_EQ(scene.GetSurfaces().Count(), 1);
  EXPECT_EQ(scene.GetSurfaces().RetrieveHead(), kept);
  // The list is empty for a moment here: the surface is unlinked, the flush finds nothing to
  // delete, and the surface is added again.
  scene.SetSurface(kept);  // already the only one
  EXPECT_EQ(scene.GetSurfaces().Count(), 1);

  // A plain new without a delete, because SetSurface takes ownership of a surface that is not yet
  // listed.
  auto* fresh = new CSmartMatrix<POINT3D>(3, 3);
  scene.SetSurface(fresh);  // taken over; the old one deleted
  ASSERT_EQ(scene.GetSurfaces().Count(), 1);
  EXPECT_EQ(scene.GetSurfaces().RetrieveHead(), fresh);

  // This deletes the surface, so fresh must not be used after this line.
  scene.RemoveSurface(fresh);
  EXPECT_EQ(scene.GetSurfaces().Count(), 0);
  scene.AddSurface(std::make_unique<CSmartMatrix<POINT3D>>(2, 2));
  // Null skips both the unlinking and the adding, which leaves only the flush.
  scene.SetSurface(nullptr);
  EXPECT_EQ(scene.GetSurfaces().Count(), 0);

  scene.AddPath(MakePath({{0, 0, 0, 0}}));
  scene.AddSurface(std::make_unique<CSmartMatrix<POINT3D>>(2, 2));
  scene.RemoveAll();
  EXPECT_EQ(scene.GetPaths().Count(), 0);
  EXPECT_EQ(scene.GetSurfaces().Count(), 0);
}

}  // namespace
