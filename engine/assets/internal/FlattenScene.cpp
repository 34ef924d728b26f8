#include "engine/assets/internal/FlattenScene.h"

#include "engine/assets/MeshFile.h"

#include <assimp/scene.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace lantern {

namespace {

// Deeper hierarchies than this are taken for broken files (a model's parts nest a few levels).
constexpr int kMaxNodeDepth = 256;

// One mesh of the model placed by a node: its triangles move by `transform`.
struct Piece {
    const aiMesh* mesh = nullptr;
    aiMatrix4x4 transform;
    std::size_t triangles = 0;
};

struct Walk {
    const aiNode* node;
    aiMatrix4x4 transform; // the node's place in the flattened mesh
    int depth;
};

const aiNode* findNode(const aiNode* root, std::string_view name) {
    std::vector<std::pair<const aiNode*, int>> stack{{root, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (std::string_view(node->mName.C_Str(), node->mName.length) == name)
            return node;
        if (depth < kMaxNodeDepth && node->mChildren)
            for (unsigned i = node->mNumChildren; i-- > 0;)
                if (node->mChildren[i])
                    stack.emplace_back(node->mChildren[i], depth + 1);
    }
    return nullptr;
}

std::size_t triangleCount(const aiMesh& mesh) {
    std::size_t count = 0;
    if (mesh.mFaces)
        for (unsigned f = 0; f < mesh.mNumFaces; ++f)
            count += mesh.mFaces[f].mNumIndices == 3 ? 1 : 0;
    return count;
}

// The meshes under `start`, each with its node's transform; `own` is start's own place.
bool gatherPieces(const aiScene& scene, const aiNode& start, const aiMatrix4x4& own,
                  std::vector<Piece>& pieces, std::string& error) {
    std::vector<Walk> stack{{&start, own, 0}};
    while (!stack.empty()) {
        const Walk at = stack.back();
        stack.pop_back();
        if (at.depth > kMaxNodeDepth) {
            error = fmt::format("nests its nodes deeper than {} levels", kMaxNodeDepth);
            return false;
        }
        for (unsigned i = 0; at.node->mMeshes && i < at.node->mNumMeshes; ++i) {
            const unsigned index = at.node->mMeshes[i];
            const aiMesh* mesh = index < scene.mNumMeshes && scene.mMeshes ? scene.mMeshes[index] : nullptr;
            if (mesh && mesh->mVertices && mesh->mNumVertices > 0)
                pieces.push_back({mesh, at.transform, triangleCount(*mesh)});
        }
        for (unsigned i = at.node->mNumChildren; at.node->mChildren && i-- > 0;)
            if (const aiNode* child = at.node->mChildren[i])
                stack.push_back({child, at.transform * child->mTransformation, at.depth + 1});
    }
    return true;
}

// Whether the pieces fit the caps once put together; vertices count as written, or three per
// triangle where normals are made per triangle.
bool withinCaps(const std::vector<Piece>& pieces, std::string& error) {
    std::size_t vertices = 0, triangles = 0;
    for (const Piece& piece : pieces) {
        triangles += piece.triangles;
        vertices += piece.mesh->mNormals ? piece.mesh->mNumVertices : 3 * piece.triangles;
        if (triangles > kMaxMeshTriangles || vertices > kMaxMeshVertices) {
            error = fmt::format("holds more than {} vertices or {} triangles", kMaxMeshVertices,
                                kMaxMeshTriangles);
            return false;
        }
    }
    if (triangles == 0) {
        error = "holds no triangles";
        return false;
    }
    return true;
}

Vec3 toEngine(const aiVector3D& v) {
    return {-v.x, v.y, v.z};
}

Vec3 unitOr(const Vec3& v, const Vec3& otherwise) {
    const float length = glm::length(v);
    return length > 1e-12f && std::isfinite(length) ? v / length : otherwise;
}

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Appends a piece's vertices and triangles. glTF winds a triangle counter-clockwise seen from its
// front, and a node transform that mirrors turns that round; the mirrored X turns it once more.
bool appendPiece(const Piece& piece, MeshData& out, std::string& error) {
    const aiMesh& mesh = *piece.mesh;
    aiMatrix3x3 normalMatrix(piece.transform);
    const bool mirrored = normalMatrix.Determinant() < 0.0f;
    const bool reverse = !mirrored;
    normalMatrix.Inverse().Transpose();
    const auto uvAt = [&mesh](unsigned v) {
        // The importer turns glTF's coordinates upside down for its own convention; undone here.
        return mesh.mTextureCoords[0] ? Vec2(mesh.mTextureCoords[0][v].x, 1.0f - mesh.mTextureCoords[0][v].y)
                                      : Vec2(0.0f);
    };
    const auto base = static_cast<std::uint32_t>(out.positions.size());
    const bool ownNormals = mesh.mNormals != nullptr;
    if (ownNormals)
        for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
            out.positions.push_back(toEngine(piece.transform * mesh.mVertices[v]));
            out.normals.push_back(unitOr(toEngine(normalMatrix * mesh.mNormals[v]), Vec3(0.0f, 1.0f, 0.0f)));
            out.uvs.push_back(uvAt(v));
        }
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices != 3)
            continue; // points and lines are not drawn as surfaces
        unsigned corner[3] = {face.mIndices[0], reverse ? face.mIndices[2] : face.mIndices[1],
                              reverse ? face.mIndices[1] : face.mIndices[2]};
        if (std::max({corner[0], corner[1], corner[2]}) >= mesh.mNumVertices) {
            error = "holds a triangle whose vertex index is out of range";
            return false;
        }
        if (ownNormals) {
            for (unsigned c : corner)
                out.indices.push_back(base + c);
            continue;
        }
        // No normals in the file: each triangle gets its own three vertices facing its way.
        Vec3 p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = toEngine(piece.transform * mesh.mVertices[corner[c]]);
        const Vec3 facing = unitOr(glm::cross(p[1] - p[0], p[2] - p[0]), Vec3(0.0f, 1.0f, 0.0f));
        for (int c = 0; c < 3; ++c) {
            out.indices.push_back(static_cast<std::uint32_t>(out.positions.size()));
            out.positions.push_back(p[c]);
            out.normals.push_back(facing);
            out.uvs.push_back(uvAt(corner[c]));
        }
    }
    for (std::size_t v = base; v < out.positions.size(); ++v)
        if (!finite(out.positions[v])) {
            error = "holds a vertex position that is not a finite number";
            return false;
        }
    return true;
}

} // namespace

std::optional<MeshData> flattenScene(const aiScene& scene, std::string_view node, std::string& error) {
    if (!scene.mRootNode) {
        error = "holds no nodes";
        return std::nullopt;
    }
    const aiNode* start = scene.mRootNode;
    aiMatrix4x4 own = start->mTransformation;
    if (!node.empty()) {
        start = findNode(scene.mRootNode, node);
        if (!start) {
            error = fmt::format("has no node '{}'", node);
            return std::nullopt;
        }
        own = aiMatrix4x4(); // the part in its own space: the object showing it places it
    }
    std::vector<Piece> pieces;
    if (!gatherPieces(scene, *start, own, pieces, error) || !withinCaps(pieces, error))
        return std::nullopt;

    std::set<unsigned> materials;
    for (const Piece& piece : pieces)
        materials.insert(piece.mesh->mMaterialIndex);
    MeshData mesh;
    for (unsigned material : materials) {
        MeshData::SubMesh sub;
        sub.firstIndex = static_cast<std::uint32_t>(mesh.indices.size());
        sub.materialSlot = static_cast<int>(mesh.subMeshes.size());
        for (const Piece& piece : pieces)
            if (piece.mesh->mMaterialIndex == material && piece.triangles > 0 &&
                !appendPiece(piece, mesh, error))
                return std::nullopt;
        sub.indexCount = static_cast<std::uint32_t>(mesh.indices.size()) - sub.firstIndex;
        if (sub.indexCount > 0)
            mesh.subMeshes.push_back(sub);
    }
    mesh.bounds = boundsOf(mesh.positions);
    return mesh;
}

} // namespace lantern
