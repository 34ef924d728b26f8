/*
 * Bakes static geometry into a one-tile Detour mesh and answers nearest-point and path queries on
 * it. Both bake overloads and bakeLoadedScene end in Impl::build, which drops the old mesh and
 * then makes the new mesh, its query, the island labels and the crowd, in that order, because each
 * of the later ones reads the mesh. A postponed bake is kept as settings in waitingBake, and the
 * queries run it through bakeIfWaiting before they look at the mesh.
 */
#include "engine/navigation/Navigation.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/internal/MeshBaker.h"
#include "engine/navigation/internal/NavigationImpl.h"
#include "engine/navigation/internal/StaticGeometry.h"
#include "engine/scene/GameObject.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lantern {

using namespace navigation;

namespace {

constexpr int kQueryNodes = 8192;
// Both path limits size stack arrays in findPath: 1024 corners of three floats take 12 KB there,
// and the polygon list adds to that.
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxCorners = 1024;

// A setting outside its range is reported and replaced by its default.
void checkSetting(Log& log, const char* name, float& value, float fallback, float low, bool lowAllowed,
                  float high, const char* wanted) {
    // The isfinite test also refuses infinity when high is infinity, so such a setting has no
    // upper limit but must still be a real number. NaN fails here too.
    const bool ok = std::isfinite(value) && (lowAllowed ? value >= low : value > low) && value <= high;
    if (ok)
        return;
    log.warning("Navigation: setting '{}' must be {}, got {}; using {}.", name, wanted, value, fallback);
    value = fallback;
}

// Works on a copy, so the caller's settings keep their values; a maxSlope of 95 comes back as the
// default slope.
NavigationSettings checked(NavigationSettings s, Log& log) {
    const NavigationSettings d;
    const float inf = std::numeric_limits<float>::infinity();
    checkSetting(log, "agentRadius", s.agentRadius, d.agentRadius, 0.0f, false, inf, "above zero and finite");
    checkSetting(log, "agentHeight", s.agentHeight, d.agentHeight, 0.0f, false, inf, "above zero and finite");
    checkSetting(log, "maxClimb", s.maxClimb, d.maxClimb, 0.0f, true, inf, "zero or above and finite");
    checkSetting(log, "maxSlope", s.maxSlope, d.maxSlope, 0.0f, true, 90.0f, "from 0 to 90 degrees");
    return s;
}

} // namespace

// ---- the mesh ----

Vec3 Navigation::Impl::placementExtents() const {
    // These are half extents: a radius of 0.5 searches 1 unit to each side, a radius of 2 searches
    // 4.
    const float across = std::max(1.0f, 2.0f * baked.agentRadius);
    return Vec3(across, std::max(1.0f, baked.agentHeight), across);
}

// On false, ref is 0 or unusable and point is untouched. It also returns false while there is no
// mesh, since query is null then.
bool Navigation::Impl::nearest(const Vec3& p, const Vec3& extents, dtPolyRef& ref, Vec3& point) const {
    ref = 0;
    if (!query || !isFinite(p))
        return false;
    float found[3];
    // Detour reports success with a zero ref when no polygon lies in the box, so both are tested.
    if (dtStatusFailed(query->findNearestPoly(&p.x, &extents.x, &filter, &ref, found)) || !ref)
        return false;
    point = toVec(found);
    return true;
}

// Needs a mesh. The polygon index alone identifies the label because the mesh has a single tile;
// an index without a label gives ~0u.
std::uint32_t Navigation::Impl::islandOf(dtPolyRef ref) const {
    const unsigned index = mesh->decodePolyIdPoly(ref);
    return index < islands.size() ? islands[index] : ~0u;
}

void Navigation::Impl::dropMesh() {
    // Agents leave their slots while the crowd still exists. NaN compares unequal to every
    // position, so no transform can match the last written one.
    for (NavMeshAgent* a : agents) {
        unplace(*a);
        a->writtenPosition_ = Vec3(std::numeric_limits<float>::quiet_NaN());
    }
    // The crowd and the query hold pointers into the mesh, so they go before it.
    crowd.reset();
    query.reset();
    mesh.reset();
    slots.clear();
    islands.clear();
    capacity = 0;
}

// Flood fill over the polygon links: each unlabelled polygon starts a new island and passes its
// number to all it can reach. With 0 and 1 linked and 2 alone, the labels are 0, 0, 1.
void Navigation::Impl::labelIslands() {
    const dtNavMesh& m = *mesh;
    const dtMeshTile* tile = m.getTile(0);
    const int count = tile && tile->header ? tile->header->polyCount : 0;
    islands.assign(static_cast<std::size_t>(count), ~0u);
    std::vector<int> stack;
    std::uint32_t next = 0;
    for (int start = 0; start < count; ++start) {
        if (islands[static_cast<std::size_t>(start)] != ~0u)
            continue;
        islands[static_cast<std::size_t>(start)] = next;
        stack.push_back(start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            for (unsigned k = tile->polys[i].firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
                const unsigned j = m.decodePolyIdPoly(tile->links[k].ref);
                if (j < islands.size() && islands[j] == ~0u) {
                    // Labelled when pushed, not when popped, so a polygon with several neighbours
                    // enters the stack once.
                    islands[j] = next;
                    stack.push_back(static_cast<int>(j));
                }
            }
        }
        ++next;
    }
}

void Navigation::Impl::bakeIfWaiting() {
    if (!waitingBake)
        return;
    // Copied out first, because both the reset below and build itself empty waitingBake.
    const NavigationSettings s = *waitingBake;
    waitingBake.reset();
    build(s, true);
}

// Returns whether a mesh exists afterwards, which does not imply a crowd. The old mesh is gone
// even when the new bake fails.
bool Navigation::Impl::build(const NavigationSettings& requested, bool quietWithoutGeometry) {
    waitingBake.reset();
    dropMesh();
    const NavigationSettings s = checked(requested, *log);
    baked = s;

    const StaticGeometry geometry = collectStaticGeometry(*world);
    if (geometry.empty()) {
        if (!quietWithoutGeometry)
            log->warning("Navigation: no static geometry to bake; there is no navigation mesh.");
        return false;
    }

    const std::vector<unsigned char> tile = bakeNavMeshData(geometry, s, *log);
    if (tile.empty())
        return false;
    // The mesh owns its data and frees it with dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
    if (!data)
        return false;
    std::copy(tile.begin(), tile.end(), data);
    const int size = static_cast<int>(tile.size());
    std::unique_ptr<dtNavMesh, MeshFree> nav(dtAllocNavMesh());
    // The mesh takes the buffer only when init succeeds; until then it has to be freed here.
    if (!nav || dtStatusFailed(nav->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, QueryFree> q(dtAllocNavMeshQuery());
    if (!q || dtStatusFailed(q->init(nav.get(), kQueryNodes)))
        return false;
    // Stored only once both are ready, so a failure above leaves mesh and query both null.
    mesh = std::move(nav);
    query = std::move(q);
    labelIslands();

    // A crowd's size is fixed at init, so the starting size is doubled until every registered
    // agent fits.
    int wanted = kInitialCrowd;
    while (wanted < static_cast<int>(agents.size()))
        wanted *= 2;
    crowd.reset(dtAllocCrowd());
    if (!crowd || !crowd->init(wanted, s.agentRadius, mesh.get())) {
        crowd.reset();
        log->warning("Navigation: no room for {} agents; they stay off the mesh.", wanted);
        return true; // the mesh still answers queries
    }
    capacity = wanted;
    slots.assign(static_cast<std::size_t>(wanted), Slot{});
    for (NavMeshAgent* a : agents)
        place(*a, a->transform().position());
    return true;
}

// ---- Navigation ----

Navigation::Navigation(World& world, Log& log) : impl_(std::make_unique<Impl>(world, log)) {}

// Agents may outlive this object, so their indices are cleared rather than left pointing into a
// crowd that is gone.
Navigation::~Navigation() {
    for (NavMeshAgent* a : impl_->agents) {
        a->crowdIndex_ = -1;
        a->listIndex_ = -1;
    }
}

bool Navigation::bake() {
    return impl_->build(settings_, false);
}

bool Navigation::bake(const NavigationSettings& settings) {
    return impl_->build(settings, false);
}

void Navigation::bakeLoadedScene(const NavigationSettings& settings, bool declared) {
    if (declared || !impl_->agents.empty()) {
        impl_->build(settings, true);
        return;
    }
    // The old mesh goes at once although the new bake waits, so no query can answer from the
    // previous scene. Settings already waiting are replaced.
    impl_->dropMesh();
    impl_->waitingBake = settings;
}

void Navigation::clear() {
    impl_->waitingBake.reset();
    impl_->dropMesh();
}

// Const, yet the first call may run a whole bake.
bool Navigation::hasMesh() const {
    impl_->bakeIfWaiting();
    return impl_->mesh != nullptr;
}

std::optional<Vec3> Navigation::nearestPoint(const Vec3& p, float maxDistance) const {
    if (!std::isfinite(maxDistance) || maxDistance < 0.0f)
        return std::nullopt;
    impl_->bakeIfWaiting();
    dtPolyRef ref = 0;
    Vec3 point{0.0f};
    // The search box reaches further at its corners than maxDistance: with 2, a point 1.9 away in
    // both x and z is inside the box but about 2.69 away, so the distance is checked as well.
    if (!impl_->nearest(p, Vec3(maxDistance), ref, point) || glm::distance(point, p) > maxDistance)
        return std::nullopt;
    return point;
}

NavPath Navigation::findPath(const Vec3& from, const Vec3& to) const {
    NavPath path;
    Impl& m = *impl_;
    m.bakeIfWaiting();
    const Vec3 extents = m.placementExtents();
    dtPolyRef start = 0, end = 0;
    Vec3 a{0.0f}, b{0.0f};
    // Both ends are first moved onto the mesh, and the path runs between a and b, not between from
    // and to.
    if (!m.nearest(from, extents, start, a) || !m.nearest(to, extents, end, b))
        return path;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus status =
        m.query->findPath(start, end, &a.x, &b.x, &m.filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0)
        return path;
    // When the goal cannot be reached, Detour still succeeds with a path to the polygon it found
    // nearest to it, so the last polygon tells whether the path arrived.
    path.complete = polys[count - 1] == end && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (polys[count - 1] != end) // walk to the reachable point nearest the end
        m.query->closestPointOnPoly(polys[count - 1], &b.x, &b.x, nullptr);
    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    // Pulls the polygon corridor tight into corner points, including both ends. The count stays 0
    // if this yields nothing, and corners is then empty.
    m.query->findStraightPath(&a.x, &b.x, polys, count, corners, nullptr, nullptr, &cornerCount, kMaxCorners);
    path.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(toVec(&corners[i * 3]));
    return path;
}

} // namespace lantern
