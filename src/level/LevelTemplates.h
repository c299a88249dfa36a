#pragma once
// Tuning values of the pooled templates, read from assets/Prefabs/<Name>.json.
// The structure of each template is code (its prefab builder); the numbers
// are data, so the level checker and the game read the same boxes and
// points. A missing or broken file logs one error line and gives the
// built-in values below, which match the shipped files.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

class LevelTemplates {
public:
    struct Box {
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
        std::string layer = "Default";
    };
    struct Shape {
        std::string name;
        std::string mesh = "box";
        glm::vec3 size{1.0f};
        glm::vec3 offset{0.0f};
    };
    struct Point {
        std::string name;
        glm::vec3 position{0.0f};
    };

    struct Vehicle {
        std::string poolType;
        float maxSpeed = 30, rotationSpeed = 2, currentMoveSpeed = 30, offsetParking = 0.5f, posBouceY = 0;
        Box collider;
        Shape body, roof;
        std::vector<Shape> objectsTop;
        std::vector<Point> seats, pointSeats;
    };
    struct Garage {
        Box building{{0, 1.25f, -0.2f}, {3.0f, 2.5f, 3.0f}, "Obstacle"};
        Box exitArea{{0, 0.05f, 3.7f}, {2.6f, 0.1f, 5.0f}, "Default"};
        glm::vec3 pointSpawn1{0, 0, 0.2f}, pointSpawn2{0, 0, 3.7f};
        glm::vec3 labelPosition{0, 2.7f, 0};
    };
    struct ConveyorBelt {
        float speed = 1.2f, speedBelt = 0.6f, spaceBetweenCar = 2.4f;
        Shape surface{"Surface", "box", {3.0f, 0.1f, 19.0f}, {0, 0.05f, 0}};
        glm::vec3 pointSpawn1{0, 0, 9.0f}, pointSpawn2{0, 0, -9.0f};
    };
    struct Effect {
        std::string kind = "sparkle";
        float duration = 0.5f, lifetime = 0.7f;
    };

    // carSize 0, 1, 2 -> "Bus4", "Bus6", "Bus10".
    static Vehicle LoadVehicle(std::string_view name);
    static Garage LoadGarage();
    static ConveyorBelt LoadConveyorBelt();
    static Effect LoadEffect(std::string_view name);
};
