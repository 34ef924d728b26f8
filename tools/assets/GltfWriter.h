/*
 * Packs triangle meshes into one byte buffer and writes the JSON that describes it, as text to go
 * beside a separate buffer file or joined with it in a .glb. Each add call returns the index of
 * what it stored, and later pieces refer to it by that number: images by materials, materials by
 * primitives, meshes and children by nodes. Vertex and index data enter the buffer as soon as a
 * mesh is added, while the JSON is put together from the stored lists on request. Writing changes
 * none of that state, so both output forms can be taken from one writer once the last piece is in.
 */
#pragma once

// A small writer of glTF 2.0 files, enough for test fixtures and benchmark models: meshes of
// indexed triangles with positions and optional normals and texture coordinates, materials with
// an optional base colour image, and a node hierarchy. The output depends on the input only.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace lantern::tools {

// The lists are copied into the file unchecked, so the caller keeps their lengths matched and each
// index below the number of positions.
struct GltfPrimitive {
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals; // none, or one per position
    std::vector<std::array<float, 2>> uvs;     // none, or one per position; (0, 0) the image's top left
    std::vector<std::uint32_t> indices;        // counter-clockwise seen from the front
    int material = -1;                         // -1: none
};

// The mesh and children are indexes as returned by addMesh and addNode, written as they stand. The
// default transform leaves the node where its parent is.
struct GltfNode {
    std::string name;
    int mesh = -1;
    std::vector<int> children;
    std::array<float, 3> translation{0, 0, 0};
    std::array<float, 4> rotation{0, 0, 0, 1}; // x, y, z, w
    std::array<float, 3> scale{1, 1, 1};
};

class GltfWriter {
public:
    // Only the URI is stored; the image itself is not opened. The returned index is the one
    // addMaterial takes.
    int addImage(std::string uri) { return push(images_, std::move(uri)); }
    // A material named `name`, its base colour from image `image` (-1: none).
    int addMaterial(std::string name, int image = -1) {
        return push(materials_, Material{std::move(name), image});
    }
    // Copies the vertex data into the buffer at once, so the caller's lists are not needed
    // afterwards.
    int addMesh(std::string name, std::vector<GltfPrimitive> primitives) {
        Mesh mesh{std::move(name), {}};
        for (const GltfPrimitive& p : primitives)
            mesh.primitives.push_back(addPrimitive(p));
        return push(meshes_, std::move(mesh));
    }
    int addNode(GltfNode node) { return push(nodes_, std::move(node)); }
    // Replaces any roots set before.
    void setRoots(std::vector<int> roots) { roots_ = std::move(roots); }

    // These are the bytes to save under the name given to json(). Each addMesh can lengthen them,
    // so save them after the last one.
    const std::string& buffer() const { return buffer_; }

    // The JSON document, its buffer in the file `bufferUri`, or, with "", the binary chunk of a .glb.
    std::string json(std::string_view bufferUri) const {
        std::string out;
        add(out, "{\"asset\":{\"version\":\"2.0\",\"generator\":\"lantern fixtures\"}",
            ",\"scene\":0,\"scenes\":[{\"nodes\":", list(roots_), "}],\"nodes\":[");
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            const GltfNode& n = nodes_[i];
            add(out, i ? ",{" : "{", "\"name\":", quote(n.name));
            if (n.mesh >= 0)
                add(out, ",\"mesh\":", std::to_string(n.mesh));
            // glTF does not allow an empty children array, so a leaf leaves the key out.
            if (!n.children.empty())
                add(out, ",\"children\":", list(n.children));
            add(out, ",\"translation\":", numbers(n.translation.data(), 3),
                ",\"rotation\":", numbers(n.rotation.data(), 4), ",\"scale\":", numbers(n.scale.data(), 3),
                "}");
        }
        add(out, "],\"meshes\":[");
        for (std::size_t i = 0; i < meshes_.size(); ++i) {
            add(out, i ? ",{" : "{", "\"name\":", quote(meshes_[i].name), ",\"primitives\":[");
            for (std::size_t k = 0; k < meshes_[i].primitives.size(); ++k) {
                const Primitive& p = meshes_[i].primitives[k];
                add(out, k ? ",{" : "{", "\"attributes\":{\"POSITION\":", std::to_string(p.position));
                if (p.normal >= 0)
                    add(out, ",\"NORMAL\":", std::to_string(p.normal));
                if (p.uv >= 0)
                    add(out, ",\"TEXCOORD_0\":", std::to_string(p.uv));
                add(out, "},\"indices\":", std::to_string(p.indices), ",\"mode\":4");
                if (p.material >= 0)
                    add(out, ",\"material\":", std::to_string(p.material));
                add(out, "}");
            }
            add(out, "]}");
        }
        add(out, "]");
        if (!materials_.empty()) {
            add(out, ",\"materials\":[");
            for (std::size_t i = 0; i < materials_.size(); ++i) {
                // A missing metallicFactor means 1, fully metal, in glTF; the 0 has to be written
                // to get a plain surface.
                add(out, i ? ",{" : "{", "\"name\":", quote(materials_[i].name),
                    ",\"pbrMetallicRoughness\":{\"metallicFactor\":0");
                if (materials_[i].image >= 0)
                    add(out, ",\"baseColorTexture\":{\"index\":", std::to_string(materials_[i].image), "}");
                add(out, "}}");
            }
            add(out, "]");
        }
        if (!images_.empty()) {
            // One texture per image, so a texture's index is its image's.
            add(out, ",\"images\":[");
            for (std::size_t i = 0; i < images_.size(); ++i)
                add(out, i ? ",{" : "{", "\"uri\":", quote(images_[i]), "}");
            add(out, "],\"textures\":[");
            for (std::size_t i = 0; i < images_.size(); ++i)
                add(out, i ? ",{" : "{", "\"source\":", std::to_string(i), "}");
            add(out, "]");
        }
        // The length is that of the unpadded buffer, even in a .glb, whose binary chunk may be up
        // to 3 bytes longer.
        add(out, ",\"buffers\":[{\"byteLength\":", std::to_string(buffer_.size()));
        if (!bufferUri.empty())
            add(out, ",\"uri\":", quote(bufferUri));
        add(out, "}],\"bufferViews\":[");
        for (std::size_t i = 0; i < views_.size(); ++i)
            add(out, i ? ",{" : "{", "\"buffer\":0,\"byteOffset\":", std::to_string(views_[i].offset),
                ",\"byteLength\":", std::to_string(views_[i].length),
                ",\"target\":", std::to_string(views_[i].target), "}");
        add(out, "],\"accessors\":[");
        for (std::size_t i = 0; i < accessors_.size(); ++i)
            add(out, i ? "," : "", accessors_[i]);
        add(out, "]}\n");
        return out;
    }

    // The model as one binary .glb file: the JSON chunk, then the buffer as the binary chunk.
    std::string glb() const {
        std::string text = json("");
        // Chunks of a .glb must end on a multiple of 4: 101 characters become 104. JSON is filled
        // up with spaces, which a parser skips, and the binary chunk with zeros.
        text.resize((text.size() + 3) / 4 * 4, ' ');
        std::string binary = buffer_;
        binary.resize((binary.size() + 3) / 4 * 4, '\0');
        std::string out = "glTF";
        word(out, 2);
        // The total counts the 12-byte header and 8 bytes of length and type before each chunk:
        // with 104 bytes of JSON and 40 of binary, 12 + 8 + 104 + 8 + 40 = 172. It must follow the
        // padding above.
        word(out, static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + binary.size()));
        word(out, static_cast<std::uint32_t>(text.size()));
        add(out, "JSON", text);
        word(out, static_cast<std::uint32_t>(binary.size()));
        // The explicit 4 keeps the type's closing zero byte, where a plain literal would end at
        // "BIN".
        out += std::string("BIN\0", 4) + binary;
        return out;
    }

private:
    struct Material {
        std::string name;
        int image;
    };
    struct Primitive {
        // Accessor indexes, except for material; -1 leaves the attribute out of the JSON.
        int position = -1, normal = -1, uv = -1, indices = -1, material = -1;
    };
    struct Mesh {
        std::string name;
        std::vector<Primitive> primitives;
    };
    struct View {
        std::size_t offset, length;
        int target;
    };

    template <class T, class V> static int push(std::vector<T>& list, V&& value) {
        list.push_back(std::forward<V>(value));
        return static_cast<int>(list.size()) - 1;
    }

    // Lowest byte first on any host, as .glb requires: 172 gives AC 00 00 00.
    static void word(std::string& out, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }

    // Escapes quotes and backslashes only. UTF-8 passes through unchanged, and callers keep
    // control characters out, since JSON wants those escaped.
    static std::string quote(std::string_view text) {
        std::string out = "\"";
        for (char c : text)
            out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
        return out + "\"";
    }

    // Appends each piece in turn. (Appending in steps, never "literal" + std::string, also keeps
    // GCC 12 at -O3 from a false overlap warning.)
    template <class... Pieces> static void add(std::string& out, const Pieces&... pieces) {
        (out.append(pieces), ...);
    }

    // A ',' before every item but the first.
    static void separate(std::string& out, std::size_t i) {
        if (i > 0)
            out += ',';
    }

    static std::string list(const std::vector<int>& items) {
        std::string out = "[";
        for (std::size_t i = 0; i < items.size(); ++i) {
            separate(out, i);
            out += std::to_string(items[i]);
        }
        return out + "]";
    }

    // Nine significant digits bring a finite float back exactly: 0.1f is written as 0.100000001.
    // Values must be finite, as JSON has no infinity or NaN.
    static std::string number(float value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
        return text;
    }

    static std::string numbers(const float* values, int count) {
        std::string out = "[";
        for (int i = 0; i < count; ++i) {
            separate(out, static_cast<std::size_t>(i));
            out += number(values[i]);
        }
        return out + "]";
    }

    // A buffer view of the bytes, aligned to 4 as accessors need.
    int addView(const void* bytes, std::size_t length, int target) {
        // Padding goes in before the offset is taken, so the view starts on the aligned byte: a
        // buffer of 6 bytes would grow to 8. Floats and 32-bit indices already end on a multiple
        // of 4.
        buffer_.resize((buffer_.size() + 3) / 4 * 4, '\0');
        views_.push_back({buffer_.size(), length, target});
        // Bytes are copied as they lie in memory, which is glTF's order on a little-endian host.
        buffer_.append(static_cast<const char*>(bytes), length);
        return static_cast<int>(views_.size()) - 1;
    }

    // Gives the items a tightly packed view and an accessor of their own. N is 2 or 3, and
    // componentType 5126 means float.
    template <std::size_t N> int addFloats(const std::vector<std::array<float, N>>& items, bool bounds) {
        constexpr int kArrayBuffer = 34962;
        const int view = addView(items.data(), items.size() * sizeof(items[0]), kArrayBuffer);
        std::string a;
        add(a, "{\"bufferView\":", std::to_string(view),
            ",\"componentType\":5126,\"count\":", std::to_string(items.size()), ",\"type\":\"",
            N == 3 ? "VEC3" : "VEC2", "\"");
        // glTF requires min and max on positions. They are taken per axis: (0, 2, 0) and (1, -1,
        // 0) give min [0,-1,0] and max [1,2,0]. An empty list has no first item to start from.
        if (bounds && !items.empty()) {
            std::array<float, N> low = items[0], high = items[0];
            for (const auto& item : items)
                for (std::size_t k = 0; k < N; ++k) {
                    low[k] = std::min(low[k], item[k]);
                    high[k] = std::max(high[k], item[k]);
                }
            add(a, ",\"min\":", numbers(low.data(), N), ",\"max\":", numbers(high.data(), N));
        }
        add(a, "}");
        return push(accessors_, std::move(a));
    }

    // Three positions, no normals, three uvs and three indices take 36, 24 and 12 bytes, at
    // offsets 0, 36 and 60 of an empty buffer.
    Primitive addPrimitive(const GltfPrimitive& p) {
        constexpr int kElementArrayBuffer = 34963;
        Primitive out;
        out.position = addFloats(p.positions, true);
        if (!p.normals.empty())
            out.normal = addFloats(p.normals, false);
        if (!p.uvs.empty())
            out.uv = addFloats(p.uvs, false);
        const int view =
            addView(p.indices.data(), p.indices.size() * sizeof(std::uint32_t), kElementArrayBuffer);
        std::string a;
        add(a, "{\"bufferView\":", std::to_string(view),
            ",\"componentType\":5125,\"count\":", std::to_string(p.indices.size()), ",\"type\":\"SCALAR\"}");
        out.indices = push(accessors_, std::move(a));
        out.material = p.material;
        return out;
    }

    std::vector<std::string> images_;
    std::vector<Material> materials_;
    std::vector<Mesh> meshes_;
    std::vector<GltfNode> nodes_;
    std::vector<int> roots_;
    std::vector<View> views_;
    // Finished JSON objects, which json() only joins with commas.
    std::vector<std::string> accessors_;
    // Only grows, so the offsets kept in views_ stay valid.
    std::string buffer_;
};

} // namespace lantern::tools
