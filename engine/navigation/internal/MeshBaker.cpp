/*
 * Turns the static triangles into the byte block that Detour loads as one navigation mesh tile. It
 * picks a cell size the level can afford, rasterizes the triangles into a heightfield, removes
 * places where the agent cannot stand, and reduces what is left to regions, outlines, polygons and
 * finally packed tile data. Each stage reads the result of an earlier one, so their order is
 * fixed. An empty vector means no mesh, and the intermediate Recast objects are released on every
 * return by their owners.
 */
#include "engine/navigation/internal/MeshBaker.h"

#include "engine/core/Log.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

namespace lantern {

namespace {

// Detour's default filter passes a polygon only if it shares a flag with the filter, so a polygon
// with flags 0 is never walked on.
constexpr unsigned short kWalkFlag = 1;
// The heightfield of a bake holds at most this many columns (1024 x 1024, baked in about a second);
// a larger level is baked with coarser cells. Each side stays well below the 16-bit vertex
// coordinates of the mesh.
constexpr double kMaxCells = 1048576.0;
constexpr double kMaxSide = 16000.0;
// Heightfield spans are 13-bit and walkable heights 8-bit, in cells of the vertical resolution.
constexpr float kMaxVerticalCells = 8000.0f;
constexpr float kMaxHeightCells = 250.0f;
// Takes effect for agent radii below 0.15, whose third would be a smaller cell.
constexpr float kMinCellSize = 0.05f;
// The least cell height. At 0.02, 8000 cells cover a level 160 units tall and 250 cells an agent 5
// units tall; beyond either, the cells get thicker.
constexpr float kCellHeight = 0.02f;

// Recast objects come from its own allocators and must go back through the matching free function,
// so each unique_ptr below has a deleter of its own.
struct HeightfieldFree {
    void operator()(rcHeightfield* h) const { rcFreeHeightField(h); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* h) const { rcFreeCompactHeightfield(h); }
};
struct ContoursFree {
    void operator()(rcContourSet* c) const { rcFreeContourSet(c); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* m) const { rcFreePolyMesh(m); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* m) const { rcFreePolyMeshDetail(m); }
};

// Recast's own error lines (too many vertices, out of memory) go to the engine log.
class BakeContext final : public rcContext {
public:
    explicit BakeContext(Log& log) : rcContext(true), log_(&log) {}

protected:
    // The text is taken by its length. Recast's progress and warning lines are dropped.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR)
            log_->warning("Navigation: baking failed: {}",
                          std::string_view(msg, static_cast<std::size_t>(len)));
    }

private:
    Log* log_;
};

} // namespace

// The geometry must hold at least one vertex, since the bounds start from the first. The settings
// are expected to be in range already: the radius and height are used as sizes without another
// check.
std::vector<unsigned char> bakeNavMeshData(const StaticGeometry& geometry, const NavigationSettings& s,
                                           Log& log) {
    float bmin[3], bmax[3];
    rcCalcBounds(geometry.vertices.data(), geometry.vertexCount(), bmin, bmax);
    // A third of the radius makes the later erosion about three cells wide; a radius of 0.5 gives
    // cells of about 0.167.
    float cs = std::max(kMinCellSize, s.agentRadius / 3.0f);
    const double cellsWanted = std::ceil((bmax[0] - bmin[0]) / cs) * std::ceil((bmax[2] - bmin[2]) / cs);
    const double side = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]);
    // The side is tested on its own because a long, thin level has few columns: 5000 x 1 units at
    // 0.167 is only about 180,000 columns, but 30,000 cells long.
    if (!std::isfinite(cellsWanted) || cellsWanted > kMaxCells || side / cs > kMaxSide) {
        // Columns fall with the square of the cell size, hence the root. A level of 400 x 300
        // units at 0.167 wants about 4.32 million columns, 4.12 times the limit, so cells grow by
        // about 2.03 to 0.34; the extra 1% covers rounding up to whole cells.
        const float coarser =
            static_cast<float>(std::max(cs * std::sqrt(cellsWanted / kMaxCells), side / kMaxSide) * 1.01);
        log.warning(
            "Navigation: the static geometry spans {:.6g} x {:.6g} units; cells of {:.3g} units would "
            "make {:.0f} columns, more than {:.0f}, so it is baked with cells of {:.3g} units and "
            "narrow gaps may close.",
            bmax[0] - bmin[0], bmax[2] - bmin[2], cs, cellsWanted, kMaxCells, coarser);
        cs = coarser;
    }
    // Bounds too large for a float make the size infinite or NaN, which must not reach the integer
    // grid sizes below.
    if (!std::isfinite(cs)) {
        log.warning("Navigation: the static geometry is too large to bake; there is no navigation mesh.");
        return {};
    }
    // The mesh lies up to one cell height above the ground it was baked from, so cells are thin;
    // tall levels and tall agents get thicker ones.
    const float ch =
        std::max({kCellHeight, (bmax[1] - bmin[1]) / kMaxVerticalCells, s.agentHeight / kMaxHeightCells});

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Rounded against the agent: height and radius up, climb down. With ch at 0.02, a height of
    // 1.99 needs 100 cells of clearance, and a climb of 0.45 allows 22 cells, which is 0.44 units.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
    rcCalcGridSize(bmin, bmax, cs, &cfg.width, &cfg.height);
    // Long edges are split every 12 units, but into no more than about 50 pieces along the level:
    // the outline of one open region is triangulated in time cubic in its corners.
    cfg.maxEdgeLen = static_cast<int>(std::max(12.0f / cs, std::max(cfg.width, cfg.height) / 50.0f));
    // In cells: how far a simplified outline may stray from the real border.
    cfg.maxSimplificationError = 1.3f;
    // Islands under a quarter of a square unit are dropped; small regions merge below 20 units².
    cfg.minRegionArea = static_cast<int>(0.25f / (cs * cs));
    // Region areas are counted in cells, so they are divided by the cell's area: at 0.167 about 9
    // cells and 720. With cells wider than 0.5 the minimum truncates to 0 and no island is dropped
    // for its size.
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cs * cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Heights are sampled every six cells, and the detail surface may miss the heightfield by one
    // cell height.
    cfg.detailSampleDist = cs * 6.0f;
    cfg.detailSampleMaxError = ch;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);

    BakeContext ctx(log);
    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return {};
    // Every triangle starts as unwalkable and only those within the slope limit are marked. Steep
    // ones are still rasterized, so walls block the way.
    std::vector<unsigned char> areas(static_cast<std::size_t>(geometry.triangleCount()), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices.data(), geometry.vertexCount(),
                            geometry.triangles.data(), geometry.triangleCount(), areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), geometry.vertexCount(),
                              geometry.triangles.data(), areas.data(), geometry.triangleCount(), *solid,
                              cfg.walkableClimb))
        return {};
    // The order matters: this filter makes low obstacles such as kerbs walkable, and could undo
    // the ledge filter if it ran after it. The last one removes floors with too little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
        return {};
    // Nothing below reads the full heightfield, so its memory is returned before the next stages
    // allocate theirs.
    solid.reset();
    // Shrinking the area by the radius lets an agent's centre stand anywhere on the mesh without
    // its body entering a wall. The regions are grown from the distance field, so that comes
    // first; the border is 0 because there are no neighbouring tiles.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) || !rcBuildDistanceField(&ctx, *compact) ||
        !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return {};
    std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return {};
    std::unique_ptr<rcPolyMesh, PolyMeshFree> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys))
        return {};
    // The polygons only approximate the ground's height; the detail triangles follow it more
    // closely. They are sampled from the compact heightfield, which must therefore still be alive
    // here.
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail))
        return {};
    // Tested before packing, which would also refuse an empty mesh, but with the message about
    // size.
    if (polys->npolys == 0) {
        log.warning("Navigation: the static geometry has no ground for agents of radius {} and height {} "
                    "(steps up to {}, slopes up to {} degrees); there is no navigation mesh.",
                    s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope);
        return {};
    }
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // The parameters only point into polys and detail, so both must live until the tile has been
    // created.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts given to Recast above.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree lets box searches such as findNearestPoly skip most polygons.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        log.warning("Navigation: the mesh of {} polygons and {} vertices is too large for one tile; there "
                    "is no navigation mesh.",
                    polys->npolys, polys->nverts);
        return {};
    }
    // Detour allocated the block, so it is copied into a vector and returned through dtFree; the
    // caller then has no Detour memory to manage.
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}

} // namespace lantern
